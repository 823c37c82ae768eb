// Writes "k0", "k1", ... (each the int of its index) to the preference store at argv[1] and
// prints each index, flushed, once its write has returned. The crash test kills it at chosen
// points and then checks that every printed index survived.
//   pref_burst_writer STORE [COUNT]    (COUNT defaults to 100000)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log/Log.h"
#include "engine/prefs/PrefStore.h"

int main(int argc, char** argv) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::printf("A test's helper: writes COUNT values to the store, printing each index once it is saved.\n%s",
                    "usage: pref_burst_writer STORE [COUNT]\\n");
        return 0;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: pref_burst_writer STORE [COUNT]\n");
        return 2;
    }
    long count = argc > 2 ? std::atol(argv[2]) : 100000;
    engine::PrefStore store;
    if (!store.open(argv[1])) return 1;  // the store has logged why
    std::string key;
    for (long i = 0; i < count; ++i) {
        key = "k" + std::to_string(i);
        if (!store.setInt(key, static_cast<int>(i))) return 3;
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
    return 0;
}
