#pragma once
// How the process gives memory back to the system.

namespace platform {

// Large blocks (pictures, text surfaces) are mapped one by one and returned when freed. The C
// library otherwise raises its threshold for that after the first large block is freed and
// keeps later ones in its heap, where a closed screen's pictures stay resident.
void ReturnLargeBlocksWhenFreed();
// Gives the free pages inside the heap back: small blocks freed here and there (texts drawn
// anew, copies dropped) otherwise keep whole pages resident. Takes a few milliseconds.
void ReturnFreedMemory();

} // namespace platform
