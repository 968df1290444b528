#pragma once

// Large heap blocks (decoded pictures, file bytes, staging copies) are mapped on their own and go back to the
// system as soon as they are freed, instead of leaving holes in the heap that stay resident. The allocator's own
// rule would raise that size limit with every large block freed, so a level's load would keep the memory of its
// transient blocks for the rest of the run. False when the allocator refused the setting.
bool OsReturnLargeBlocksWhenFreed();
