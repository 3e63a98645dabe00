#pragma once
// Every stand-in keeps a record of what it was asked, in order, so a test can assert the calls.
// Main thread only, like the services themselves.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace el {

struct SdkCall {
    std::string op;
    nlohmann::json args;  // an object of the call's arguments
};

class CallRecord {
public:
    void Add(std::string op, nlohmann::json args = nlohmann::json::object()) {
        calls_.push_back({std::move(op), std::move(args)});
    }
    const std::vector<SdkCall>& All() const { return calls_; }
    std::vector<SdkCall> Of(std::string_view op) const {
        std::vector<SdkCall> out;
        for (auto& call : calls_)
            if (call.op == op)
                out.push_back(call);
        return out;
    }
    std::size_t Count(std::string_view op) const {
        std::size_t n = 0;
        for (auto& call : calls_)
            if (call.op == op)
                ++n;
        return n;
    }
    // The operations in order, e.g. {"RegisterChannel", "CancelAll", "Schedule"}.
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (auto& call : calls_)
            out.push_back(call.op);
        return out;
    }
    void Clear() { calls_.clear(); }

private:
    std::vector<SdkCall> calls_;
};

}  // namespace el
