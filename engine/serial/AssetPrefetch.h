#pragma once
// The database's prefetch state (AssetDatabase::PrefetchTemplates), for its own files.
#include <deque>
#include <mutex>

#include "engine/core/WorkerThread.h"
#include "engine/serial/AssetDatabase.h"
#include "engine/serial/TemplateFiles.h"
#include "engine/serial/TreeBuilder.h"

namespace engine {

struct AssetDatabase::Prefetch {
    struct Parsed {
        std::string name;
        ParsedTemplates files;  // the template's file and those it includes
    };

    uint64_t askedFrame = 0;
    std::vector<std::string> names;  // this round's, in order
    std::vector<std::string> later;  // asked for while this round runs
    bool started = false;
    size_t nextInline = 0;  // repeatable runs parse on the main thread, one per build

    std::mutex lock;
    std::deque<Parsed> ready;  // under `lock`: from the worker, in order

    // The template being built.
    Parsed building;
    StoredTemplate stored;
    std::unique_ptr<TreeBuilder> builder;
    bool named = false;

    // Last, so that it has ended before what it writes goes.
    WorkerThread worker;
};

}  // namespace engine
