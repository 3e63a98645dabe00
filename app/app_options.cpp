/*
 * Turns the command line into AppOptions and applies the build settings it carries.
 * ParseAppOptions does not stop at a bad argument: it collects messages in options.errors and
 * reads on, so the caller has to check that list. Settings stay plain text until
 * ApplySettingOverrides gives them a JSON type.
 */
#include "app/app_options.h"

#include <charconv>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/sdk/settings.h"

namespace el {

AppOptions ParseAppOptions(int argc, const char* const* argv) {
    AppOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Set once a name fits, even if its value is bad. The later value() calls then return at
        // once, and the argument is not reported a second time as unknown.
        bool matched = false;
        // "--name VALUE" or "--name=VALUE"; an empty value is as wrong as a missing one.
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (matched)
                return std::nullopt;
            std::optional<std::string> found;
            if (arg == name) {
                matched = true;
                // Takes the next argument whatever it looks like: in "--frames --headless" the
                // second word becomes the frame count and is refused as a number, and headless
                // stays unset.
                if (i + 1 < argc)
                    found = std::string(argv[++i]);
            } else if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
                matched = true;
                found = std::string(arg.substr(name.size() + 1));
            }
            if (matched && (!found || found->empty())) {
                options.errors.push_back("Option needs a value: " + std::string(name));
                return std::nullopt;
            }
            return found;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (auto frames = value("--frames")) {
            int n = 0;
            auto [end, ec] = std::from_chars(frames->data(), frames->data() + frames->size(), n);
            // The whole text must be a number that fits an int: "12x", "-1" and an overflowing
            // value are refused, while 0 is accepted.
            if (ec != std::errc() || end != frames->data() + frames->size() || n < 0)
                options.errors.push_back("Frame count is not a number: " + *frames);
            else
                options.frames = n;
        } else if (auto shot = value("--screenshot")) {
            options.screenshot = *shot;
        } else if (auto setting = value("--setting")) {
            // Splits at the first '=', so "a=b=c" sets a to "b=c". An empty key is refused.
            auto eq = setting->find('=');
            if (eq == std::string::npos || eq == 0)
                options.errors.push_back("Setting is not key=value: " + *setting);
            else
                options.settings.emplace_back(setting->substr(0, eq), setting->substr(eq + 1));
        } else if (auto package = value("--package-dir")) {
            options.packageDir = *package;
        } else if (auto data = value("--data-dir")) {
            options.dataDir = *data;
        } else if (!matched) {
            options.errors.push_back("Unknown option: " + std::string(arg));
        }
    }
    return options;
}

// Written by hand, so a new option in ParseAppOptions needs its line here too.
std::string AppUsage() {
    return "Usage: elementaria [OPTION]...\n"
           "Drag one element onto another; a pair with a recipe makes a new element.\n"
           "\n"
           "  --headless            no window: a software renderer on an offscreen surface\n"
           "  --frames N            stop after N frames (headless: a fixed 1/60 s a frame; default 600)\n"
           "  --screenshot FILE     write the last drawn frame as PNG when the run ends\n"
           "  --package-dir DIR     the app package (art, sounds, settings, data.7z)\n"
           "  --data-dir DIR        the folder that keeps the player's progress\n"
           "  --setting KEY=VALUE   change a build setting for this run (a JSON value, else a text)\n"
           "  --help                show this and exit\n"
           "  --version             show the version and exit\n";
}

std::string AppVersion() {
    return std::string("elementaria ") + EL_APP_VERSION;
}

void ApplySettingOverrides(const AppOptions& options, Settings& settings) {
    for (const auto& [key, text] : options.settings) {
        // Parses without exceptions: true becomes a boolean and 12 a number, while a bare word
        // such as hello fails and is stored as text. To force text, the value needs its own JSON
        // quotes, as in "12" with the quotes included.
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        if (value.is_discarded())
            value = text;
        // Runs in command-line order, so for a repeated key the later value is set last.
        settings.Set(key, std::move(value));
        Log::Info("Build setting changed for this run: " + key);
    }
}

}  // namespace el
