// The crypto library, mapped the first time the machine uses it.
//
// Certificates, the data-protection cipher, key checks and random numbers all come from the
// crypto library, and it is the largest library the program links: mapping and relocating it
// costs a start a few milliseconds, for work that a start does not need. So the program does
// not link it. Each of its functions that the machine calls is defined here as a stub of the
// same name that jumps to the library's own, and the first call of any of them maps the
// library and binds every stub (thread-safe). Callers use the library's headers and call its
// functions as usual. The start does not use it: the main window's pages draw without it.
#pragma once
