// What the layer's own sources share with each other; not for the program.
#pragma once

#include <QString>

#include "pm/pm.h"

// Handles come from one counter, whatever kind of window they name.
HWND PmNewHandle();

// The help manager answers the messages sent to a help instance.
bool PmIsHelpInstance(HWND hwnd);
MRESULT PmHelpMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
class QWidget;
QWidget *PmHelpWindow(HWND hwnd);

// Texts cross the layer as bytes in the files' code page; each byte stands
// for one character, so whatever a start-up file holds comes back unchanged.
QString PmDecode(std::string_view bytes);
std::string PmEncode(const QString &text);
// Whether the code page has a byte for this character.
bool PmEncodable(QChar c);
// Host file names as UTF-8 bytes; a byte that is not part of UTF-8 stands
// as a lone surrogate (U+DC80 plus the byte) and goes back as that byte.
QString PmDecodeHost(std::string_view bytes);
std::string PmEncodeHost(const QString &text);


// The user's language: installs the catalogues once there is an
// application (PmSetLanguage).
void PmLoadLanguage();
// A text the layer shows, in the user's language: looked up with the
// English text as the key, line by line, and texts put together from parts
// through their patterns.
QString PmTranslate(const QString &text);
// Whether a catalogue other than the English keys is in use.
bool PmTranslating();
