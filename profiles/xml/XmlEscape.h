// Escaping of the user's texts (SSIDs, keys, identities, server names) for the XML documents
// handed to the Native Wifi service.
#pragma once

#include <cstddef>

#include "platform/base/WinTypes.h"

// Replaces, in place, each character of the entity table (ampersand first, so that the later
// entities are not escaped again; then blank, <, >, " and ', and a carriage return as "&#13;"
// so that it reaches the reader as itself). The text is NUL-terminated in a
// buffer of bufferSize bytes. FALSE, with the text left as it was, when the escaped text and
// its terminator would not fit, or when the text holds a character XML cannot carry at all (a
// control character other than tab, line feed and carriage return): such a text would make the
// whole document unreadable to the service.
BOOL EscapeXmlText(char* text, std::size_t bufferSize);

// Makes `length` bytes of a name (an SSID) printable for the name texts of a profile: every
// byte XML cannot carry, NUL included, becomes '?'. The hexadecimal SSID keeps the real bytes.
void MakeXmlSafeName(char* text, std::size_t length);

// Whether a byte of ANSI text may stand in an XML document.
bool IsXmlCharacter(BYTE byte);
