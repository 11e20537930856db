// The saved data opened from an arbitrary file: checked, repaired or moved aside, read,
// then written to, as at every start of the game.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

namespace {

std::filesystem::path g_dir;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rl::log::setEcho(false);
    // A folder in memory when there is one: every input is a file written and opened.
    std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string pattern = base + "/ridgeline-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    g_dir = pattern;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(g_dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    {
        std::ofstream out(g_dir / rl::PrefStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    rl::PrefStore::OpenResult opened = rl::PrefStore::open(g_dir);
    if (opened.ok()) {
        (void)opened.store->getInt("coin");
        opened.store->setInt("coin", opened.store->getInt("coin") + 1);
        opened.store->setFloat("vol", 1.0f);
        opened.store->flush();
    }
    rl::log::reset();
    return 0;
}
