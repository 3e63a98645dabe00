#pragma once
// A headless backend on the game's own package, and helpers to look at its pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/core/log.h"
#include "tests/support/files.h"

namespace el::backend::testing {

using el::test::SourceDir;

inline std::filesystem::path PackageDir() {
    return SourceDir() / "assets";
}

// Files tests write (PNGs to look at) go under the build tree.
inline std::filesystem::path OutputDir() {
    return el::test::OutputDir("backend");
}

// EL_BACKEND_TEST_WINDOW=1 (under a display, e.g. xvfb-run) opens a real window with the hardware
// renderer instead, to check that it draws what the headless renderer draws.
inline bool InWindow() {
    const char* w = std::getenv("EL_BACKEND_TEST_WINDOW");
    return w && *w == '1';
}

inline std::unique_ptr<Backend> MakeHeadless(int width = 540, int height = 960, bool audio = false,
                                             const std::filesystem::path& packageRoot = PackageDir()) {
    BackendOptions options;
    options.window.headless = !InWindow();
    options.window.resizable = false;
    options.window.vsync = false;
    options.window.width = width;
    options.window.height = height;
    options.packageRoot = packageRoot;
    options.audio = audio;
    return Backend::Create(options);
}

// Saturation-like measure: how far a pixel's channels are apart (0 for any grey).
inline int Chroma(Rgba8 c) {
    int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo;
}

inline bool Near(Rgba8 a, Rgba8 b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance && std::abs(a.a - b.a) <= tolerance;
}

}  // namespace el::backend::testing

namespace el::backend {
inline void PrintTo(const Rgba8& c, std::ostream* os) {
    *os << "rgba(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
}  // namespace el::backend
