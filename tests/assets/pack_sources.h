// A copy of the repository's asset sources in a folder of the test's own, and the asset tool
// run on it: for tests that change a source and look at what the build makes of it. Sounds are
// left out (the copy's sounds.tsv is empty), which these tests do not concern.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/read_files.h"

namespace assets_test {

class PackSources : public ::testing::Test {
  protected:
    using path = std::filesystem::path;

    void SetUp() override {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "glimmora-art-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root_ = tmpl;
        fs::copy(GLIMMORA_SOURCE_DIR "assets", src(), fs::copy_options::recursive);
        std::ofstream(src() / "sounds.tsv") << "# no sounds\n";
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    path src() const { return root_ / "src"; }
    path out() const { return root_ / "out"; }

    // Runs the tool; its exit status, and what it printed on standard error into errors_.
    // `env` puts variables before it ("PATH='/x' ").
    int build(const std::string& env = "") {
        const path err = root_ / "stderr.txt";
        // As in the build: leak checking off, for the libraries' own allocations under ASan.
        const std::string command =
            env + "ASAN_OPTIONS=detect_leaks=0 '" GLIMMORA_BUILD_DIR "tools/asset_pack' --src '" +
            src().string() + "' --out '" + out().string() + "' --jobs 2 >/dev/null 2>'" +
            err.string() + "'";
        const int status = std::system(command.c_str());
        errors_ = readFile(err.string());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Writes art/<name>.svg; the name may hold a folder ("Girl/lap").
    void writeArt(const std::string& name, const std::string& text) {
        const path file = src() / "art" / (name + ".svg");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // The colour of a pixel of a built image as 0xRRGGBBAA, 0 when it cannot be read.
    uint32_t pixel(const std::string& image, int x, int y) {
        SDL_Surface* loaded = IMG_Load((out() / image).c_str());
        if (!loaded) return 0;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        uint32_t c = 0;
        if (x >= 0 && y >= 0 && x < s->w && y < s->h) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            c = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
        }
        SDL_FreeSurface(s);
        return c;
    }
    uint32_t centre(const std::string& image) {
        SDL_Surface* loaded = IMG_Load((out() / image).c_str());
        if (!loaded) return 0;
        const int w = loaded->w, h = loaded->h;
        SDL_FreeSurface(loaded);
        return pixel(image, w / 2, h / 2);
    }

    path root_;
    std::string errors_;
};

// An SVG that fills its whole image with one colour.
inline std::string svgFilledWith(const std::string& colour) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
           "<rect width=\"10\" height=\"10\" fill=\"" +
           colour + "\"/></svg>\n";
}

}  // namespace assets_test
