// Utf16.h: UTF-8 <-> UTF-16 conversion for text that crosses into Java.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// Java strings are UTF-16. JNI's own "UTF" calls (NewStringUTF, GetStringUTFChars) speak
// modified UTF-8, which writes U+0000 as two bytes and a character outside the BMP as two
// three-byte surrogates instead of one four-byte sequence, so standard UTF-8 from the game would
// be garbled on the way in and out. The bridge therefore moves strings as UTF-16 units and
// converts here.
//
// Both directions are total: a malformed sequence (a stray continuation byte, an overlong or
// truncated sequence, an encoded surrogate, a value above U+10FFFF; an unpaired surrogate on the
// UTF-16 side) becomes U+FFFD and conversion goes on with the next unit, so no input can make
// a wrapper fail or read past its end.
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace tarnwick
