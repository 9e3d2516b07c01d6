#include "engine/prefs/WriteBack.h"

namespace engine {

// A committed SQLite transaction is on disk already.
void WriteBackCommitted() {}

}  // namespace engine
