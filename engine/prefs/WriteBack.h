#pragma once

namespace engine {

// Where a committed file is not yet durable by itself (a browser keeps files in memory until
// the page writes them back to its own storage), asks for that write-back now. Called after a
// commit that wrote something.
void WriteBackCommitted();

}  // namespace engine
