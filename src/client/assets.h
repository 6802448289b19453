// Makes the compiled-in sounds and pictures reachable under ":/sounds" and ":/pictures".
#pragma once

// Safe to call any number of times. Needed because the resources sit in a static library, whose
// object files are linked only when something refers to them.
void initAssets();
