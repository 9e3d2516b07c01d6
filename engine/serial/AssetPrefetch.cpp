// Templates built ahead of use: parsed on a worker, built on the main thread a few objects per
// frame.
#include "engine/serial/AssetPrefetch.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/serial/ReadingWorker.h"
#include "engine/serial/TreeBuilder.h"

namespace engine {

using nlohmann::json;

void AssetDatabase::PrefetchTemplates(const std::vector<std::string>& names) {
    if (names.empty()) return;
    if (_prefetch) {
        // Once the round has started the worker reads `names` without the lock, so later requests
        // must go to `later`; before that they can still join this round.
        auto& later = _prefetch->started ? _prefetch->later : _prefetch->names;
        later.insert(later.end(), names.begin(), names.end());
        return;
    }
    _prefetch = std::make_unique<Prefetch>();
    _prefetch->askedFrame = GetWorld().GetTime().FrameCount();
    _prefetch->names = names;
}

void AssetDatabase::AdvancePrefetch() {
    if (!_prefetch) return;
    Prefetch& p = *_prefetch;
    if (p.askedFrame == GetWorld().GetTime().FrameCount()) return;  // not in the asking frame

    TemplateNames known;
    if (!p.started) {
        p.started = true;
        for (const auto& [name, stored] : _templates) known.insert(name);
        if (!_repeatable)
            p.worker = StartReadingWorker([&p, storage = _storage, known] {
                TemplateNames seen = known;
                for (const std::string& name : p.names) {
                    Prefetch::Parsed parsed{name, {}};
                    ParseTemplate(*storage, name, seen, parsed.files);
                    for (const auto& [file, result] : parsed.files) seen.insert(file);
                    // The lock is taken only to hand over a result, so the main thread does not
                    // wait here while a file is parsed.
                    const std::lock_guard<std::mutex> hold(p.lock);
                    p.ready.push_back(std::move(parsed));
                }
            });
    }

    if (!p.builder) {
        // The next template not built meanwhile.
        for (;;) {
            Prefetch::Parsed next;
            if (_repeatable) {
                if (p.nextInline == p.names.size()) break;
                next.name = p.names[p.nextInline++];
                if (!_templates.count(next.name)) {
                    // `known` is local to one call: the starting call filled it above, later calls
                    // fill it here when a file has to be parsed.
                    if (known.empty())
                        for (const auto& [name, stored] : _templates) known.insert(name);
                    ParseTemplate(*_storage, next.name, known, next.files);
                }
            } else {
                const std::lock_guard<std::mutex> hold(p.lock);
                if (p.ready.empty()) break;
                next = std::move(p.ready.front());
                p.ready.pop_front();
            }
            // Also drops a name that was already stored in a repeatable run, which comes here
            // unparsed with empty `files`.
            if (_templates.count(next.name)) continue;
            auto document = next.files.find(next.name);
            if (document == next.files.end() || !document->second.Ok()) {
                // Not there or not parsed: the at-once path says what is wrong.
                _preparsed = &next.files;
                auto built = StoredTemplateOf(next.name);
                // `next` is a local, so the pointer to its files must be cleared before the return
                // destroys them.
                _preparsed = nullptr;
                if (!built) ReportPrefetchFailure(next.name, built.GetError());
                return;
            }
            // `document` is used after this move, so the container behind ParsedTemplates must
            // keep its elements in place when moved.
            p.building = std::move(next);
            json body = std::move(document->second).Value();
            p.building.files.erase(p.building.name);
            // Must be read before `body` is moved into the builder; StoreTemplate needs it when
            // the build ends.
            p.named = body.is_object() && body.contains("name");
            p.stored = StoredTemplate{};
            p.stored.scene = std::make_unique<Scene>("Template " + p.building.name);
            AssetSource& source = *this;
            p.builder = std::make_unique<TreeBuilder>(
                GetWorld(), source, *p.stored.scene, _storage->Where(p.building.name + ".json"),
                std::move(body), TreeBuilder::Shape::Template);
            break;
        }
    }

    if (p.builder) {
        auto done = StepPrefetchBuild(_objectsPerFrame);
        // Unfinished or failed, the call ends here. After a failure the builder is gone, so the
        // next frame takes the next template.
        if (!done || !done.Value()) return;
    }
    if (p.builder || !p.worker.Ended()) return;
    {
        // The queue is looked at after the worker has ended. The other way round, a last result
        // pushed between the two checks would be lost with the round.
        const std::lock_guard<std::mutex> hold(p.lock);
        if (!p.ready.empty()) return;
    }
    if (_repeatable && p.nextInline < p.names.size()) return;
    if (p.later.empty()) {
        _prefetch.reset();
        return;
    }
    // The next round, from the next frame.
    std::vector<std::string> later = std::move(p.later);
    // `_prefetch` must be null before the call below, or the names would be appended to the
    // finished round's `later` instead of starting a round.
    _prefetch.reset();
    PrefetchTemplates(later);
}

// Gives the builder one step of `budget`. False means more steps are needed and keeps all state;
// true means the template was stored; an error has been reported already. Both of the last two
// clear the build state.
Result<bool> AssetDatabase::StepPrefetchBuild(size_t budget) {
    Prefetch& p = *_prefetch;
    const std::string name = p.building.name;
    auto done = [&]() -> Result<bool> {
        auto entered = EnterFile(name, "template");
        if (!entered) return entered.GetError();
        auto* outer = _preparsed;
        // Saved and put back rather than cleared, so a step taken while another set of parsed
        // files is in use leaves that set in place.
        _preparsed = &p.building.files;
        auto stepped = p.builder->Step(budget);
        _preparsed = outer;
        _loading.pop_back();
        return stepped;
    }();
    if (done && !done.Value()) return false;
    if (done) {
        StoreTemplate(name, std::move(p.stored), *p.builder, p.named);
    } else {
        ReportPrefetchFailure(name, done.GetError());
    }
    // The builder points into the template's scene: it goes first.
    p.builder.reset();
    p.stored = StoredTemplate{};
    p.building = {};
    return done;
}

void AssetDatabase::ReportPrefetchFailure(const std::string& name, const Error& error) {
    GetWorld().Log().Error("Template '" + name + "' could not be loaded: " + error.message);
    _prefetchFailed.Raise(error);
}

// Finishes the running build of `name` in one step with the largest budget there is; does nothing
// when another template, or none, is being built.
void AssetDatabase::FinishPrefetchBuildOf(const std::string& name) {
    if (!_prefetch || !_prefetch->builder || _prefetch->building.name != name) return;
    // Being built already, in a file that includes itself: the at-once path reports the cycle.
    if (std::find(_loading.begin(), _loading.end(), name) != _loading.end()) return;
    (void)StepPrefetchBuild(static_cast<size_t>(-1));  // a failure is reported there
}

}  // namespace engine
