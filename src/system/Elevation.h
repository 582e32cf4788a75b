#pragma once
// Whether the process runs with administrator rights: without them every change under
// HKEY_LOCAL_MACHINE fails.
namespace tarvo::system {

// True when the process token is elevated (or cannot be read: the run then tries and reports).
bool IsProcessElevated();

}  // namespace tarvo::system
