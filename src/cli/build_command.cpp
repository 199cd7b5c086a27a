// SPDX-License-Identifier: GPL-3.0-or-later
// dotwerk-cli build: every asset of a firmware project from one manifest, in one process.

#include "cli/CliSupport.h"
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/FileWatch.h"
#include "cli/Manifest.h"
#include "core/shell/Error.h"
#include "core/shell/FileIo.h"
#include "core/shell/MemoryLimit.h"
#include "core/shell/Text.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <new>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace dotwerk::cli {

namespace {

const char* const kManifestHelp =
    "Manifest: one section per asset, [KIND:NAME] with KIND font, mono, rgb or zor (zor exports a .lxf\n"
    "font), then the options of that command without their dashes, one a line:\n"
    "  [font:DejaVuSans12]          [mono:logo]              [zor:tiny]\n"
    "  font = DejaVu Sans           input = logo.png         input = tiny.lxf\n"
    "  size = 12                    size = 128x64            orientation = T2B\n"
    "  range = 8                    rle = true               single = tiny.c\n"
    "  out-c = fonts/DejaVuSans12.c out = logo.c\n"
    "  out-h = fonts/lx_fonts.h\n"
    "input is the picture or font file, out is -o, a flag is written flag = true (or yes, on, 1; false,\n"
    "no, off, 0 leave it off; in any case); any other value is taken as written. An option comes once\n"
    "per asset (chars, chars-file and range may repeat, in order). Lines starting with ; or # are\n"
    "comments; control characters have no place in a manifest. Paths are relative\n"
    "to the manifest's folder; missing output folders are made. Every message about the manifest names\n"
    "its file and line.\n"
    "\n"
    "A font's generated files carry their generation time; a file that differs only in that line counts\n"
    "as unchanged. Each output belongs to one asset: a second asset writing the same file fails.\n";

using Asset = ManifestAsset;

// Options that name files: relative to the manifest's folder.
bool isPathOption(const std::string& key) {
    static const std::set<std::string> keys = {"input",         "out",      "out-c",      "out-h",
                                               "out-companion", "sd-card",  "chars-file", "profile",
                                               "single",        "paired-c", "paired-h"};
    return keys.count(key) != 0;
}

struct Plan {
    int (*run)(const std::vector<std::string>&) = nullptr;
    std::vector<std::string> args;
};

// The command line the asset stands for.
Plan planFor(const Asset& asset, const std::filesystem::path& folder) {
    Plan plan;
    if (asset.kind == "font")
        plan.run = runFont;
    else if (asset.kind == "mono")
        plan.run = runMono;
    else if (asset.kind == "rgb")
        plan.run = runRgb;
    else if (asset.kind == "zor")
        plan.run = runZor, plan.args.push_back("export");
    else
        throw DotwerkError("unknown kind \"" + asset.kind + "\" (font, mono, rgb or zor)");
    std::optional<std::string> input;
    for (const auto& [key, rawValue] : asset.options) {
        std::string value = rawValue;
        if (isPathOption(key) && !value.empty()) {
            value = (folder / value).lexically_normal().string();
            // A file named like an option ("--help") stays a file; "-" alone is stdin.
            if (value[0] == '-' && value != "-") value = "./" + value;
        }
        // --key=VALUE: a flag takes yes/no, true/false, on/off, 1/0 that way, and a value option
        // any value, even one that starts with a dash.
        if (key == "input")
            input = value;
        else if (key == "out" || value.empty())
            plan.args.insert(plan.args.end(), {key == "out" ? std::string("-o") : "--" + key, value});
        else
            plan.args.push_back("--" + key + "=" + value);
    }
    if (asset.kind == "font") {
        if (input) throw DotwerkError("a font takes no input: name it with font = FAMILY");
    } else {
        if (!input) throw DotwerkError("it needs input = FILE");
        plan.args.insert(plan.args.begin() + (asset.kind == "zor" ? 1 : 0), *input);
    }
    return plan;
}

// The generation-time line of a font file: "//", the date and the time (HH:mm:ss), two blanks, the
// credits. Two such lines that differ only in the date and time count as the same.
bool sameApartFromStamp(const std::string& line1, const std::string& line2) {
    struct Parts {
        std::string before, after;
    };
    auto split = [](const std::string& line) -> std::optional<Parts> {
        const auto slashes = line.find("//");
        if (slashes == std::string::npos) return std::nullopt;
        const auto gap = line.find("  ", slashes);
        if (gap == std::string::npos || gap < slashes + 10) return std::nullopt;
        const std::string time = line.substr(gap - 8, 8);
        for (int i = 0; i < 8; ++i)
            if ((i == 2 || i == 5) ? time[std::size_t(i)] != ':'
                                   : !std::isdigit(static_cast<unsigned char>(time[std::size_t(i)])))
                return std::nullopt;
        return Parts{line.substr(0, slashes), line.substr(gap)};
    };
    const auto a = split(line1), b = split(line2);
    return a && b && a->before == b->before && a->after == b->after;
}

// The next line as splitLines cuts it (at CR LF, LF or CR); false at the end.
template <class Next, class Peek>
bool nextLine(std::string& line, Next next, Peek peek) {
    line.clear();
    int c = next();
    if (c < 0) return false;
    for (; c >= 0; c = next()) {
        if (c == '\r') {
            if (peek() == '\n') next();
            return true;
        }
        if (c == '\n') return true;
        line += char(c);
    }
    return true;
}

// Whether the file on disk holds these bytes, apart from the generation-time lines. The old file is
// read as it is compared, never held whole beside the new bytes.
bool unchanged(const std::string& path, const std::string& bytes) {
    if (inputProblem(path)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::streambuf& old = *file.rdbuf();
    std::size_t at = 0;
    auto nextNew = [&]() -> int { return at < bytes.size() ? static_cast<unsigned char>(bytes[at++]) : -1; };
    auto peekNew = [&]() -> int { return at < bytes.size() ? static_cast<unsigned char>(bytes[at]) : -1; };
    auto nextOld = [&]() -> int { const auto c = old.sbumpc(); return c == std::char_traits<char>::eof() ? -1 : c; };
    auto peekOld = [&]() -> int { const auto c = old.sgetc(); return c == std::char_traits<char>::eof() ? -1 : c; };
    std::string oldLine, newLine;
    for (;;) {
        const bool moreOld = nextLine(oldLine, nextOld, peekOld);
        const bool moreNew = nextLine(newLine, nextNew, peekNew);
        if (moreOld != moreNew) return false;
        if (!moreOld) return !file.bad();
        if (oldLine != newLine && !sameApartFromStamp(oldLine, newLine)) return false;
    }
}

// As every build tool does: the folders of an asset's outputs are made when they are missing.
void createOutputFolders(const std::vector<FileContent>& files) {
    for (const auto& file : files) {
        const std::filesystem::path folder = file.path.parent_path();
        if (folder.empty()) continue;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error)
            throw DotwerkError("Unable to create the folder " + displayPath(folder) + " (" + error.message() + ")");
    }
}

enum class Outcome { Written, Unchanged, Failed };

struct Result {
    Outcome outcome = Outcome::Failed;
    std::string reason;
    double milliseconds = 0;
    std::vector<std::string> outputs;                         // every file the asset makes
    std::vector<std::pair<std::string, std::string>> changed; // those whose bytes differ: path, bytes
};

// "MANIFEST:LINE: " before why an asset failed: the line of the option the message names, otherwise
// that of the asset's section.
std::string whereIn(const Asset& asset, const std::string& manifest, const std::string& message) {
    int line = asset.line;
    for (std::size_t i = 0; i < asset.options.size(); ++i) {
        const std::string& key = asset.options[i].first;
        const std::string option = key == "out" ? "-o" : key == "input" ? "INPUT" : "--" + key;
        for (auto at = message.find(option); at != std::string::npos; at = message.find(option, at + 1)) {
            const std::size_t end = at + option.size();
            const bool whole = (at == 0 || message[at - 1] == ' ' || message[at - 1] == '"') &&
                               (end == message.size() || !(std::isalnum(static_cast<unsigned char>(message[end])) ||
                                                           message[end] == '-'));
            if (whole) line = asset.optionLines[i];
        }
    }
    return manifest + ":" + std::to_string(line) + ": ";
}

// Converts the asset and compares its outputs with the files on disk; writes nothing.
Result convertAsset(const Asset& asset, const std::filesystem::path& folder) {
    const auto start = std::chrono::steady_clock::now();
    Result result;
    OutputCollector collector;
    try {
        const Plan plan = planFor(asset, folder);
        setOutputCollector(&collector);
        clearNotedInputs();
        const int code = plan.run(plan.args);
        setOutputCollector(nullptr);
        if (code != 0) throw DotwerkError("the conversion failed");
        if (collector.files.empty()) throw DotwerkError("it has no output file to write");
        result.outcome = Outcome::Unchanged;
        for (auto& [path, bytes] : collector.files) {
            result.outputs.push_back(std::filesystem::path(path).lexically_normal().string());
            if (!unchanged(path, bytes)) result.changed.emplace_back(path, std::move(bytes));
        }
        if (!result.changed.empty()) result.outcome = Outcome::Written;
    } catch (const std::bad_alloc&) {
        setOutputCollector(nullptr);
        result.outcome = Outcome::Failed;
        result.reason = outOfMemoryText();
    } catch (const std::exception& e) {
        setOutputCollector(nullptr);
        result.outcome = Outcome::Failed;
        result.reason = e.what();
    }
    result.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

std::string manifestPath(const std::vector<std::string>& positionals) {
    if (positionals.size() > 1) throw UsageError("build takes one MANIFEST");
    return positionals.empty() ? std::string("dotwerk.ini") : positionals[0];
}

} // namespace

// The files an asset reads: a change to one of them rebuilds it, and no output may replace one.
std::vector<std::filesystem::path> inputsOf(const Asset& asset, const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& [key, value] : asset.options)
        if ((key == "input" || key == "chars-file" || key == "profile") && !value.empty() && value != "-")
            files.push_back(watchedForm(folder / value));
    return files;
}

namespace {

// What the assets read and write, to keep every output off the manifest, the inputs and the other
// assets' outputs, under whatever name they are given.
struct Guard {
    std::string manifest;
    FileIdentity manifestId;
    struct Named {
        FileIdentity id;
        std::string path, owner;
    };
    std::vector<Named> inputs;  // of every asset
    std::vector<Named> outputs; // of the assets written (or, dry, compared) so far

    // Why the output may not be written; empty when it may.
    std::string refusal(const std::string& out, const std::string& self) const {
        const FileIdentity id = fileIdentity(out);
        if (!id.comparable()) return {};
        if (sameFile(id, manifestId)) return out + " is the manifest " + manifest + ": nothing was written";
        for (const auto& in : inputs)
            if (in.owner != self && sameFile(id, in.id))
                return out + " is the input " + in.path + " of " + in.owner + ": nothing was written";
        for (const auto& o : outputs)
            if (sameFile(id, o.id))
                return out + " is an output of " + o.owner + " as well" + (o.path != out ? " (as " + o.path + ")" : "");
        return {};
    }
};

} // namespace

// Converts the assets, writes what changed and prints one line per asset (and with `summary` the
// totals); returns how many failed. manifestFile: the manifest's own file (empty for stdin).
int buildAssets(const std::vector<Asset>& assets, const std::filesystem::path& folder, int jobs, bool dryRun,
                const std::string& shownPath, bool summary, const std::string& manifestFile = {}) {
    const auto start = std::chrono::steady_clock::now();
    std::vector<Result> results(assets.size());
    Guard guard;
    guard.manifest = shownPath;
    guard.manifestId = fileIdentity(manifestFile);
    for (const auto& a : assets)
        for (const auto& in : inputsOf(a, folder))
            guard.inputs.push_back({fileIdentity(in), in.string(), a.kind + ":" + a.name});

    // Written in manifest order, each asset as soon as it and those before it are converted, and its
    // bytes let go of then: a build never holds more than the assets still waiting for an earlier
    // one. An output that two assets make would otherwise flip between them on every run, so the
    // later asset fails instead.
    std::mutex writing;
    std::vector<char> ready(assets.size(), 0);
    std::size_t nextToWrite = 0;
    auto commit = [&](std::size_t i) {
        Result& r = results[i];
        if (r.outcome == Outcome::Failed) return;
        const std::string id = assets[i].kind + ":" + assets[i].name;
        for (const auto& out : r.outputs)
            if (std::string why = guard.refusal(out, id); !why.empty()) {
                r.outcome = Outcome::Failed;
                r.reason = std::move(why);
                r.changed.clear();
                return;
            }
        if (!dryRun) {
            try {
                // An asset's outputs (a font's .c and .h) are replaced together or not at all.
                std::vector<FileContent> files;
                for (auto& [path, bytes] : r.changed) files.push_back({path, std::move(bytes)});
                r.changed.clear();
                createOutputFolders(files);
                writeFilesAtomically(files);
            } catch (const std::exception& e) {
                r.outcome = Outcome::Failed;
                r.reason = e.what();
            }
        }
        std::vector<std::pair<std::string, std::string>>().swap(r.changed);
        for (const auto& out : r.outputs) guard.outputs.push_back({fileIdentity(out), out, id});
    };
    auto finish = [&](std::size_t i, Result r) {
        std::lock_guard<std::mutex> lock(writing);
        results[i] = std::move(r);
        ready[i] = 1;
        for (; nextToWrite < assets.size() && ready[nextToWrite]; ++nextToWrite) commit(nextToWrite);
    };

    // Fonts are rendered on this thread only: Qt keeps its font engines per thread, and threads
    // rendering fonts at once mostly wait on each other. Pictures go to every thread.
    std::vector<std::size_t> fonts, pictures;
    for (std::size_t i = 0; i < assets.size(); ++i)
        (assets[i].kind == "font" ? fonts : pictures).push_back(i);
    std::atomic<std::size_t> nextPicture{0};
    auto pictureWorker = [&] {
        for (std::size_t k; (k = nextPicture++) < pictures.size();)
            finish(pictures[k], convertAsset(assets[pictures[k]], folder));
    };
    std::vector<std::thread> threads;
    const std::size_t helpers = std::min<std::size_t>(std::size_t(jobs) - 1, pictures.size());
    for (std::size_t t = 0; t < helpers; ++t)
        threads.emplace_back(pictureWorker);
    for (std::size_t i : fonts)
        finish(i, convertAsset(assets[i], folder));
    pictureWorker();
    for (auto& t : threads)
        t.join();

    int written = 0, same = 0, failed = 0;
    for (std::size_t i = 0; i < assets.size(); ++i) {
        const Result& r = results[i];
        const std::string id = assets[i].kind + ":" + assets[i].name;
        char time[32];
        std::snprintf(time, sizeof time, "%.0f ms", r.milliseconds);
        if (r.outcome == Outcome::Failed) {
            ++failed;
            std::fprintf(stderr, "failed     %s  (%s): %s%s\n", id.c_str(), time,
                         whereIn(assets[i], shownPath, r.reason).c_str(), r.reason.c_str());
            continue;
        }
        const bool w = r.outcome == Outcome::Written;
        (w ? written : same)++;
        std::printf("%-10s %s  (%s)\n", w ? (dryRun ? "would write" : "written") : "unchanged", id.c_str(),
                    time);
    }
    const double total =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (summary)
        std::printf("%zu assets: %d %s, %d unchanged, %d failed (%.0f ms)\n", assets.size(), written,
                    dryRun ? "would be written" : "written", same, failed, total);
    std::fflush(stdout);
    return failed;
}

// The assets --only names; throws UsageError naming those the manifest lacks.
std::vector<Asset> chosenAssets(std::vector<Asset> assets, const std::vector<std::string>& only,
                                const std::string& shownPath) {
    if (only.empty()) return assets;
    std::string missing;
    for (const auto& name : only) {
        const auto found = std::find_if(assets.begin(), assets.end(), [&](const Asset& a) {
            return a.name == name || a.kind + ":" + a.name == name;
        });
        if (found == assets.end()) missing += (missing.empty() ? "\"" : ", \"") + name + "\"";
    }
    if (!missing.empty()) throw UsageError("--only: " + shownPath + " lists no asset " + missing);
    std::vector<Asset> chosen;
    for (auto& a : assets)
        if (std::find(only.begin(), only.end(), a.name) != only.end() ||
            std::find(only.begin(), only.end(), a.kind + ":" + a.name) != only.end())
            chosen.push_back(std::move(a));
    return chosen;
}

std::string readManifest(const std::string& path) {
    try {
        return readInput(path);
    } catch (const DotwerkError& e) {
        throw DotwerkError(std::string("Cannot read the manifest: ") + e.what());
    }
}

bool sameSection(const Asset& a, const Asset& b) {
    return a.kind == b.kind && a.name == b.name && a.options == b.options;
}

// build --watch: after the first build, rebuilds each asset whose inputs or manifest section change,
// as they change, one line per rebuild, until the process is interrupted.
[[noreturn]] void watchAssets(std::vector<Asset> assets, const std::string& path, const std::vector<std::string>& only,
                              int jobs, bool dryRun) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const std::filesystem::path manifest = watchedForm(path);
    FileWatch watch;
    auto watchAll = [&] {
        std::vector<std::filesystem::path> files = {manifest};
        for (const auto& a : assets)
            for (auto& f : inputsOf(a, folder)) files.push_back(std::move(f));
        watch.watch(files);
    };
    // Watched before the first build, so that a change made during it is not missed.
    watchAll();
    buildAssets(assets, folder, jobs, dryRun, path, true, path);
    std::printf("watching %s and the inputs of %zu assets (Ctrl+C ends)\n", path.c_str(), assets.size());
    std::fflush(stdout);
    for (;;) {
        const auto changed = watch.waitForChanges();
        std::vector<Asset> rebuild;
        if (changed.count(manifest)) {
            std::vector<Asset> fresh;
            try {
                fresh = chosenAssets(parseManifest(readManifest(path), path), only, path);
            } catch (const std::exception& e) {
                // A half-edited manifest: say what is wrong and wait for the next save.
                std::fprintf(stderr, "dotwerk-cli build: %s\n", e.what());
                continue;
            }
            for (const auto& a : fresh)
                if (std::none_of(assets.begin(), assets.end(), [&](const Asset& old) { return sameSection(a, old); }))
                    rebuild.push_back(a);
            assets = std::move(fresh);
            watchAll();
        }
        for (const auto& a : assets) {
            const auto files = inputsOf(a, folder);
            const bool touched = std::any_of(files.begin(), files.end(), [&](const auto& f) { return changed.count(f); });
            const bool queued = std::any_of(rebuild.begin(), rebuild.end(), [&](const Asset& r) { return r.name == a.name; });
            if (touched && !queued) rebuild.push_back(a);
        }
        if (!rebuild.empty()) buildAssets(rebuild, folder, jobs, dryRun, path, false, path);
    }
}

int runBuild(const std::vector<std::string>& args) {
    CommandLine parser("dotwerk-cli build [MANIFEST] [--jobs N] [--dry-run] [--only NAME] [--watch]",
                       "Converts every asset listed in MANIFEST (default dotwerk.ini in the current folder, - for "
                       "stdin) in one process, several at a time, and rewrites an output only when its bytes "
                       "change, so that make rebuilds nothing for an unchanged asset. Prints one line per asset: "
                       "written, unchanged or failed, with its time. Exit 1 when any asset failed; the others are "
                       "still written.");
    parser.group("Options");
    parser.option("--jobs N", "assets converted at a time (default: the number of processors)");
    parser.option("--dry-run", "convert and compare, but write nothing (\"would write\")");
    parser.option("--only NAME", "only this asset (its NAME or KIND:NAME); may be given more than once");
    parser.option("--watch", "after the build, rebuild each asset whose inputs or manifest section change, as "
                             "they change, one line per rebuild, until interrupted (Ctrl+C)");
    parser.footer(kManifestHelp);
    if (!parser.parse(args)) return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int jobs = parser.intValue("--jobs", 1, 256).value_or(int(cores));
    const bool dryRun = parser.flag("--dry-run");
    const bool watch = parser.flag("--watch");
    std::vector<std::string> only;
    for (const auto& [name, value] : parser.ordered({"--only"}))
        if (std::find(only.begin(), only.end(), value) == only.end()) only.push_back(value);
    const std::string path = manifestPath(parser.positionals());

    if (watch && path == "-") throw UsageError("--watch needs a manifest file, not stdin");
    const std::string shownPath = path == "-" ? std::string("stdin") : path;
    std::vector<Asset> assets = chosenAssets(parseManifest(readManifest(path), shownPath), only, shownPath);
    if (watch) watchAssets(std::move(assets), path, only, jobs, dryRun);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();

    return buildAssets(assets, folder, jobs, dryRun, shownPath, true, path == "-" ? std::string() : path) ? 1 : 0;
}

} // namespace dotwerk::cli
