// Runs a fuzz target the way libFuzzer would, without needing clang: every seed of the corpus
// folder, then mutations of them drawn from a fixed seed, until the iteration or time budget is
// spent. A sanitizer report or an uncaught exception ends the process and shows the input.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Input = std::vector<uint8_t>;

std::vector<Input> ReadCorpus(const std::filesystem::path& folder) {
    std::vector<Input> corpus;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return corpus;
}

// The bytes that matter to text parsers: brackets, quotes, separators, line ends.
constexpr char kInteresting[] = "(){}[]'\"`,;#:=?\\/ \t\r\n0123456789-+*%.";

class Mutator {
public:
    explicit Mutator(uint32_t seed) : random_(seed) {}

    Input Mutate(const std::vector<Input>& corpus) {
        Input input = corpus[Pick(corpus.size())];
        const size_t steps = 1 + Pick(8);
        for (size_t i = 0; i < steps; ++i) Step(input, corpus);
        return input;
    }

private:
    size_t Pick(size_t bound) { return bound == 0 ? 0 : std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }

    uint8_t AnyByte() {
        if (Pick(2) == 0) return static_cast<uint8_t>(kInteresting[Pick(sizeof kInteresting - 1)]);
        return static_cast<uint8_t>(Pick(256));
    }

    void Step(Input& input, const std::vector<Input>& corpus) {
        switch (Pick(6)) {
            case 0:  // insert a byte
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(Pick(input.size() + 1)), AnyByte());
                break;
            case 1:  // replace a byte
                if (!input.empty()) input[Pick(input.size())] = AnyByte();
                break;
            case 2:  // erase a run
                if (!input.empty()) {
                    const size_t from = Pick(input.size());
                    const size_t count = 1 + Pick(std::min<size_t>(16, input.size() - from));
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(from),
                                input.begin() + static_cast<std::ptrdiff_t>(from + count));
                }
                break;
            case 3: {  // repeat a run, which grows nesting and lengths quickly
                if (input.empty()) break;
                const size_t from = Pick(input.size());
                const size_t count = 1 + Pick(std::min<size_t>(32, input.size() - from));
                const Input run(input.begin() + static_cast<std::ptrdiff_t>(from),
                                input.begin() + static_cast<std::ptrdiff_t>(from + count));
                const size_t times = 1 + Pick(64);
                for (size_t t = 0; t < times && input.size() < kMaxSize; ++t)
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(from), run.begin(), run.end());
                break;
            }
            case 4: {  // splice in part of another seed
                const Input& other = corpus[Pick(corpus.size())];
                if (other.empty()) break;
                const size_t from = Pick(other.size());
                const size_t count = 1 + Pick(other.size() - from);
                input.insert(input.begin() + static_cast<std::ptrdiff_t>(Pick(input.size() + 1)),
                             other.begin() + static_cast<std::ptrdiff_t>(from),
                             other.begin() + static_cast<std::ptrdiff_t>(from + count));
                break;
            }
            default:  // cut the tail
                if (!input.empty()) input.resize(Pick(input.size()));
                break;
        }
        if (input.size() > kMaxSize) input.resize(kMaxSize);
    }

    static constexpr size_t kMaxSize = 1 << 16;
    std::mt19937 random_;
};

Input g_current;

// Written when a sanitizer ends the process, so the failing input can be replayed as a seed.
void ShowCurrentInput() {
    std::fprintf(stderr, "failing input (%zu bytes):\n", g_current.size());
    std::fwrite(g_current.data(), 1, g_current.size(), stderr);
    std::fputc('\n', stderr);
}

void Run(const Input& input) {
    g_current = input;
    LLVMFuzzerTestOneInput(g_current.data(), g_current.size());
}

}  // namespace

// fuzz_driver CORPUS_FOLDER [ITERATIONS] [SECONDS]
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER [ITERATIONS] [SECONDS]\n", argv[0]);
        return 2;
    }
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(ShowCurrentInput);
#endif
    std::set_terminate([] {
        std::fprintf(stderr, "uncaught exception\n");
        ShowCurrentInput();
        std::abort();
    });
    const std::vector<Input> corpus = ReadCorpus(argv[1]);
    if (corpus.empty()) {
        std::fprintf(stderr, "no seeds in %s\n", argv[1]);
        return 2;
    }
    const long iterations = argc > 2 ? std::atol(argv[2]) : 20000;
    const auto budget = std::chrono::seconds(argc > 3 ? std::atol(argv[3]) : 60);
    const auto start = std::chrono::steady_clock::now();

    for (const Input& seed : corpus) Run(seed);
    Mutator mutator(20261214);
    long done = 0;
    for (; done < iterations && std::chrono::steady_clock::now() - start < budget; ++done) Run(mutator.Mutate(corpus));
    std::printf("%zu seeds and %ld mutations ran without a fault\n", corpus.size(), done);
    return 0;
}
