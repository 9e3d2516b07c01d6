// The loaders fed spoiled files: every valid seed of tests/fuzz/corpus/<loader> (and the inputs
// that once crashed, kept there as crash-*) is run as it is, then mutated case after case. A
// loader passes when every input gives a result or an error message: an exception escaping or a
// crash is a finding, and the input is written to the corpus folder as crash-<loader>-<n> so it
// stays a case for ever.
//
// usage: fuzz_loaders [--cases N] [--seconds S] [--seed N] [--loader NAME] [--corpus DIR]
//   --cases: mutated cases per loader (default 300); --seconds: instead, run each loader this
//   long (make fuzz). Exit code 0 when nothing was found.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Mutator.h"
#include "engine/app/AppOptions.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/render/Material.h"
#include "engine/render/Png.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Graphics.h"
#include "engine/audio/Audio.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/JsonText.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiSystem.h"
#include "framework/startup/FrameworkComponents.h"
#include "game/core/CoreComponents.h"
#include "game/interior/InteriorComponents.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/ServicesComponents.h"

namespace fs = std::filesystem;

namespace {

// What a fatal signal writes out: the input being tried, to a path made before it ran.
std::string gCurrent;
// A fixed buffer, so the signal handler need not build a string. It is filled for each loader
// before that loader's inputs run.
char gCrashPath[4096];

// Runs inside signal handlers, so it keeps to open, write and close, which may be called there. It
// allocates nothing and only reads gCurrent. If the file cannot be opened, the input is lost but
// the crash still takes its course.
void SaveCurrent() {
    const int fd = ::open(gCrashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    ssize_t ignored = ::write(fd, gCurrent.data(), gCurrent.size());
    (void)ignored;
    ::close(fd);
}

extern "C" void OnFatalSignal(int signal) {
    SaveCurrent();
    const char text[] = "fuzz_loaders: crashed; the input is in the corpus as crash-*\n";
    ssize_t ignored = ::write(2, text, sizeof text - 1);
    (void)ignored;
    // Puts the default action back and raises the signal again, so the process still ends by that
    // signal and whoever started it sees a crash, not a normal exit.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Weak, so the program also links without a sanitizer. The address is then null, which main tests
// before calling it.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));
// A sanitizer can end the process without one of the signals handled here, so the input is saved
// through this path too.
extern "C" void OnSanitizerDeath() {
    SaveCurrent();
}

// The environment variable wins when it is set and not empty. Otherwise the path fixed at build
// time is used.
fs::path SourceAssets() {
    if (const char* dir = std::getenv("CRANEHOUSE_ASSETS"); dir && *dir) return dir;
    return CRANEHOUSE_TEST_ASSETS;
}

// Binary mode keeps each byte as it is. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so a loader can
// open the file straight after.
void WriteAll(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A folder that looks like the shipped assets (each top folder linked) with a place of its own
// for the spoiled file.
struct Workspace {
    fs::path root;
    Workspace() {
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "cranehouse-fuzz-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        // The links need an absolute target: a relative one would be resolved from the temporary
        // folder, not from the working directory.
        const fs::path shipped = fs::weakly_canonical(SourceAssets());
        for (const auto& entry : fs::directory_iterator(shipped))
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        fs::create_directories(root / "fuzz");
    }
    ~Workspace() {
        std::error_code ignored;
        // remove_all deletes the links without following them, so the shipped assets stay. The
        // error code form keeps the destructor from throwing.
        fs::remove_all(root, ignored);
    }
};

// A world that knows every component and asset kind of the game, as the program's set-up does.
std::unique_ptr<engine::World> GameWorld(const fs::path& assets) {
    auto world = std::make_unique<engine::World>(1);
    // Rejected input is the normal case here, so messages below exception level are kept out of
    // the report.
    world->Log().SetStderrLevel(engine::LogType::Exception);
    auto& db = world->AddModule<engine::AssetDatabase>(assets);
    engine::RegisterRenderAssets(db);
    engine::RegisterPhysicsComponents(*world);
    engine::RegisterRenderComponents(*world);
    engine::RegisterUiComponents(*world);
    engine::RegisterAudioComponents(*world);
    dravent::RegisterFrameworkComponents(*world);
    game::RegisterCoreComponents(*world);
    game::RegisterInteriorComponents(*world);
    game::RegisterScreensComponents(*world);
    game::RegisterServicesComponents(*world);
    return world;
}

// One entry of the table that main walks. The name also picks the corpus folder, matches --loader
// and goes into the names of kept inputs.
struct Loader {
    std::string name;
    bool json;  // mutate as a JSON document
    // May be left empty; Seeds tests it before calling.
    std::function<std::vector<std::string>()> extraSeeds;
    // Returning at all is a pass, so results and error values are dropped inside. What counts as a
    // finding is an exception that gets out.
    std::function<void(const std::string&)> load;
};

// Builds the table. The functions own what they use, through copied paths and shared pointers,
// because they run after this call has returned. The workspace folder itself must still exist
// then.
std::vector<Loader> Loaders(const Workspace& space) {
    const fs::path fuzzDir = space.root / "fuzz";
    std::vector<Loader> loaders;
    loaders.push_back({"json", true, {}, [](const std::string& bytes) {
                           (void)engine::ParseJson(bytes, "fuzz.json");
                       }});
    // One world for all cases, each under a name of its own: the shipped files it uses stay
    // loaded, the spoiled one is new every time.
    auto world = std::shared_ptr<engine::World>(GameWorld(space.root));
    // Shared by the template and material loaders, so a number is not used twice between them. It
    // sits behind a pointer because a plain number would be copied into each function and count
    // separately.
    auto counter = std::make_shared<long>(0);
    loaders.push_back({"template", true, {}, [world, counter, fuzzDir](const std::string& bytes) {
                           const std::string name = "Case" + std::to_string(++*counter);
                           WriteAll(fuzzDir / (name + ".json"), bytes);
                           (void)world->Module<engine::AssetDatabase>().LoadTemplate("fuzz/" +
                                                                                    name);
                           fs::remove(fuzzDir / (name + ".json"));
                       }});
    loaders.push_back({"material", true, {}, [world, counter, fuzzDir](const std::string& bytes) {
                           const std::string name = "Case" + std::to_string(++*counter);
                           // The file is written with its full ending, while Load is given only
                           // the path without it.
                           WriteAll(fuzzDir / (name + ".mat.json"), bytes);
                           (void)world->Module<engine::AssetDatabase>().Load<engine::Material>(
                               "fuzz/" + name);
                           fs::remove(fuzzDir / (name + ".mat.json"));
                       }});
    // Covers two readers with the same bytes: the full decoder from memory, and the size reader,
    // which needs a file.
    loaders.push_back({"png", false, {}, [fuzzDir](const std::string& bytes) {
                           const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
                           (void)engine::DecodePng({data, bytes.size()}, "fuzz.png");
                           WriteAll(fuzzDir / "Case.png", bytes);
                           (void)engine::ReadPngSize(fuzzDir / "Case.png");
                       }});
    loaders.push_back({"wav", false, {}, [](const std::string& bytes) {
                           const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
                           (void)engine::WavCodec::Decode({data, bytes.size()}, "fuzz.wav");
                       }});
    loaders.push_back(
        {"prefs", false,
         [fuzzDir] {
             // A store as the game leaves it.
             const fs::path file = fuzzDir / "seed.db";
             {
                 // The inner block destroys the store before the file is read back as a seed.
                 auto store = engine::PrefsStore::Open(file);
                 // The loader below asks for these same keys, so a lightly mutated store can still
                 // reach the code that reads stored values.
                 store->SetInt("Level_d_int", 12);
                 store->SetFloat("VolumeMusic_d_float", 0.5f);
                 store->SetString("Tutorial", "1");
                 (void)store->Commit();
             }
             return std::vector<std::string>{ReadAll(file)};
         },
         [fuzzDir](const std::string& bytes) {
             // Clears each file whose name starts with case.db, so side files of the previous case
             // cannot mix with the new bytes.
             const fs::path file = fuzzDir / "case.db";
             for (const auto& entry : fs::directory_iterator(fuzzDir))
                 if (entry.path().filename().string().rfind("case.db", 0) == 0)
                     fs::remove(entry.path());
             WriteAll(file, bytes);
             auto store = engine::PrefsStore::Open(file);
             (void)store->GetInt("Level_d_int", 0);
             (void)store->GetFloat("VolumeMusic_d_float", 0);
             // Writing 13 where the seed holds 12 is a real change, so the commit also takes the
             // write path on a spoiled store.
             store->SetInt("Level_d_int", 13);
             (void)store->Commit();
         }});
    loaders.push_back({"cli", false, {}, [](const std::string& bytes) {
                           // Words split at spaces and new lines, as a shell would pass them.
                           std::vector<std::string> words = {"cranehouse"};
                           std::istringstream in(bytes);
                           for (std::string word; in >> word;) words.push_back(word);
                           // Holds pointers into the strings of `words`, so that list must not
                           // change once this one is filled.
                           std::vector<const char*> argv;
                           for (const auto& w : words) argv.push_back(w.c_str());
                           // Help and errors go to the terminal; keep them out of the report.
                           std::fflush(stdout);
                           // Flushed before the descriptors are switched, or text already buffered
                           // for the report would end up in /dev/null.
                           std::fflush(stderr);
                           // Copies of the real output and error descriptors, needed to put them
                           // back after the call.
                           const int out = ::dup(1), err = ::dup(2);
                           const int null = ::open("/dev/null", O_WRONLY);
                           ::dup2(null, 1);
                           ::dup2(null, 2);
                           (void)engine::ParseCommandLine(int(argv.size()), argv.data());
                           // Flushed while the output still goes to /dev/null. Text left in the
                           // buffers would otherwise appear on the terminal once the descriptors
                           // are restored.
                           std::fflush(stdout);
                           std::fflush(stderr);
                           ::dup2(out, 1);
                           ::dup2(err, 2);
                           // Without this, each case would use up three more descriptors and a
                           // long run would reach the process limit.
                           for (int fd : {out, err, null}) ::close(fd);
                       }});
    // This loader is optional: without the library or the DejaVu Sans file it is left out of the
    // table, which is not counted as a finding.
    auto library = engine::FontLibrary::Create();
    if (library) {
        auto font = library.Value()->FindSystemFontFile("DejaVu Sans", engine::FontStyle::Regular);
        if (font) {
            const std::string fontBytes = ReadAll(font.Value());
            // std::function needs captures that can be copied, so the library moves into a shared
            // pointer. The font lookup above has to come first, as `library` is emptied here.
            std::shared_ptr<engine::FontLibrary> shared(std::move(library).Value());
            loaders.push_back(
                {"font", false, [fontBytes] { return std::vector<std::string>{fontBytes}; },
                 [shared, fuzzDir](const std::string& bytes) {
                     WriteAll(fuzzDir / "Case.ttf", bytes);
                     auto loaded = shared->LoadFontFile((fuzzDir / "Case.ttf").string());
                     // A refused font is a valid result, so the case ends here as passed.
                     if (!loaded) return;
                     // Damage may show only when a glyph is asked for. The loop over the literal
                     // includes its closing zero, so 13 characters give 14 calls, the last for
                     // character 0.
                     for (char32_t c : U"Level 12 won!") (void)loaded.Value()->Glyph(c, 32);
                 }});
        }
    }
    return loaders;
}

std::vector<std::string> Seeds(const Loader& loader, const fs::path& corpus) {
    std::vector<std::string> seeds;
    if (loader.extraSeeds) seeds = loader.extraSeeds();
    const fs::path dir = corpus / loader.name;
    if (fs::is_directory(dir)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(dir)) files.push_back(entry.path());
        // Directory order is not defined, and seeds are picked by index. Sorting keeps a given
        // --seed choosing the same files.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            if (loader.name == "cli") {
                std::ifstream in(file);
                // For the command line each line is a seed of its own: a file of three lines gives
                // three.
                for (std::string line; std::getline(in, line);) seeds.push_back(line);
            } else {
                seeds.push_back(ReadAll(file));
            }
        }
    }
    return seeds;
}

// One input through the loader; false when something escaped.
bool Try(const Loader& loader, const std::string& input, const fs::path& corpus, int& found) {
    // Set before the loader runs, because after a crash this copy is all the handler has to write
    // out.
    gCurrent = input;
    try {
        loader.load(input);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fuzz_loaders: %s: an exception escaped: %s\n", loader.name.c_str(),
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "fuzz_loaders: %s: an unknown exception escaped\n",
                     loader.name.c_str());
    }
    fs::create_directories(corpus / loader.name);
    // The number is the running count over all loaders: if the third finding of a run comes from
    // wav, it is kept as crash-wav-3.
    const fs::path kept =
        corpus / loader.name / ("crash-" + loader.name + "-" + std::to_string(++found));
    WriteAll(kept, input);
    std::fprintf(stderr, "fuzz_loaders: kept as %s\n", kept.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    long cases = 300;
    double seconds = 0;
    // A fixed default, so runs without --seed start from the same place.
    uint64_t seed = 1;
    std::string only;
    fs::path corpus = fs::path(CRANEHOUSE_TEST_DATA).parent_path() / "fuzz/corpus";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i], value = argv[i + 1];
        if (flag == "--cases") cases = std::stol(value);
        else if (flag == "--seconds") seconds = std::stod(value);
        else if (flag == "--seed") seed = std::stoull(value);
        else if (flag == "--loader") only = value;
        else if (flag == "--corpus") corpus = value;
        else {
            std::fprintf(stderr, "fuzz_loaders: unknown option %s\n", flag.c_str());
            return 2;
        }
    }
    // The last argument 0 keeps a driver the user has already chosen. The dummy driver lets audio
    // start on machines without a sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Installed before the loaders are built, since that already runs engine code.
    for (int s : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(s, OnFatalSignal);
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(OnSanitizerDeath);

    // Declared before the loop so that it outlives the loaders, which write their cases into it.
    Workspace space;
    int found = 0;
    for (const Loader& loader : Loaders(space)) {
        if (!only.empty() && loader.name != only) continue;
        fs::create_directories(corpus / loader.name);
        // Uses the process id where Try uses a count, since a crash ends the run and the handler
        // cannot work out a number.
        std::snprintf(gCrashPath, sizeof gCrashPath, "%s/%s/crash-%s-%d",
                      (corpus).c_str(), loader.name.c_str(), loader.name.c_str(), int(::getpid()));
        const std::vector<std::string> seeds = Seeds(loader, corpus);
        // The mutator needs a seed to start from. A loader without one would test nothing, so it
        // counts as a finding and the run does not report success.
        if (seeds.empty()) {
            std::fprintf(stderr, "fuzz_loaders: %s has no seed files\n", loader.name.c_str());
            ++found;
            continue;
        }
        for (const std::string& input : seeds) Try(loader, input, corpus, found);
        // Each loader gets its own mutator, with its name mixed into the seed, so its cases do not
        // depend on how many the loaders before it used.
        fuzz::Mutator mutate(seed ^ std::hash<std::string>{}(loader.name));
        const auto start = std::chrono::steady_clock::now();
        long ran = 0;
        for (;; ++ran) {
            // A time limit replaces the case count. It is checked between cases, so a slow case is
            // finished and the run may last a little longer than asked.
            if (seconds > 0) {
                if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
                        .count() >= seconds)
                    break;
            } else if (ran >= cases) {
                break;
            }
            // Picks from the original seeds each time, not from earlier mutations, so the changes
            // do not pile up and inputs stay close to valid ones.
            const std::string& base = seeds[mutate.Below(seeds.size())];
            const std::string input = loader.json ? mutate.Json(base) : mutate.Bytes(base);
            Try(loader, input, corpus, found);
        }
        std::printf("fuzz_loaders: %-8s %zu seeds, %ld mutated cases\n", loader.name.c_str(),
                    seeds.size(), ran);
        // Nothing crashed under this loader: its crash path is not needed.
        std::error_code ignored;
        fs::remove(gCrashPath, ignored);
    }
    std::printf("fuzz_loaders: %d findings (goal 0)\n", found);
    return found == 0 ? 0 : 1;
}
