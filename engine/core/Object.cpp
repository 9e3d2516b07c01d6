#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t NextInstanceId() {
    static uint64_t next = 0;  // ids only need to be unique within a run
    return ++next;
}
}  // namespace

Object::Object() : _life(new detail::LifeBlock{this, 1}), _instanceId(NextInstanceId()) {}

Object::Object(std::string name) : Object() {
    _name = std::move(name);
}

Object::~Object() {
    _life->object = nullptr;
    _life->Release();
}

}  // namespace engine
