#pragma once
// A test hook of the preference store: SH_TEST_KILL_AT_STORE_WRITE=N[:before|half|after] makes
// the process kill itself with SIGKILL at the Nth write to a store file or its write-ahead log
// (before the write, after half of its bytes, or after it; after by default), so that a test can
// stop the game at every single write and look at what the disk holds. Read once, at the first
// store opened; without the variable nothing changes.

namespace engine {

/// The name of SQLite's file layer that counts the writes, registered on first use; null (the
/// default layer) when the variable is not set or does not parse.
const char* KillAtWriteVfs();

}  // namespace engine
