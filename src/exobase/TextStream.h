// The one small layer through which the model, texture, texture-info and
// visibility readers and the console scripts read text. A stream reads a
// file or a block of memory handed out by the resource provider, whose two
// hooks the asset layer sets so that files held as resources are read from
// the resource system rather than the disk.
//
// Open streams are kept on a program-wide stack and the readers work on the
// top one, so a reader can open an included file, read it, close it and go
// on with the file below. Main thread only: the stack and the hooks have no
// lock.
#pragma once

#include <cstdio>

struct TextStream;

// OpenTextStream flag: take the text from the provider or not at all.
inline constexpr int kTextStreamProviderOnly = 1;

// The provider's bytes of base name plus extension, or null. The size value
// it stores is the byte count, or, when negative, the bitwise complement of
// the byte count (the provider marks data it must release differently).
using TextStreamOpenFunction = char* (*)(const char* baseName, const char* extension,
                                         int* sizeValue, int flags);
// Gives the bytes back with the size value the open hook stored.
using TextStreamCloseFunction = void (*)(char* data, int sizeValue);

// Null until a provider registers; a provider sets both together.
extern TextStreamOpenFunction TextStreamOpenHook;
extern TextStreamCloseFunction TextStreamCloseHook;

// Asks the provider first, then, unless the flags say provider only, opens
// the file of the base name with the extension (a '.' between them unless
// the extension starts with one) through the fopen emulation. Pushes the new
// stream and returns it; null when nothing could be opened. *sizeValue, when
// given, receives the provider's size value, or 1 for a file.
TextStream* OpenTextStream(const char* baseName, const char* extension, int* sizeValue,
                           int flags);
// Wraps an open file, which the stream then owns, and pushes it.
TextStream* PushFileTextStream(std::FILE* file);
// Takes the stream off the stack without closing or freeing it; a stream not
// on the stack changes nothing.
void DetachTextStream(TextStream* stream);
// Closes the file or hands the provider's bytes back with the size value,
// takes the stream off the stack and frees it. A null stream does nothing.
void CloseTextStream(TextStream* stream, int sizeValue);

// The next line of the top stream, line feed included, in the stream's line
// buffer; null when no stream is open or the stream is exhausted. A file
// line longer than 3999 bytes, or a memory line longer than 8191, comes back
// in pieces, as the C library's line read gives it.
char* ReadTextLine();
// The same for the given stream (null: the top one); null for a stream that
// is not on the stack.
char* ReadTextLineFrom(TextStream* stream);
// The next count bytes of the top stream in its line buffer, terminated
// after the bytes read; from memory at most the bytes that remain, and at
// least one. Null when no stream is open, the memory is exhausted, or the
// count does not fit the line buffer (8191 bytes for memory, 499999 for a
// file).
char* ReadTextBlock(int count);
// The next count raw bytes of the stream: a pointer into a memory stream's
// data, or for a file stream a new buffer that FreeTextBytes releases. Null,
// reading nothing, when the stream holds fewer than count bytes.
char* ReadTextBytes(int count, TextStream* stream);
// Frees a buffer that ReadTextBytes made for a file stream; memory-stream
// pointers and null are left alone.
void FreeTextBytes(TextStream* stream, char* bytes);

// The stream the line readers read, the top of the stack; null when none is
// open.
TextStream* GetTopTextStream();

// Pushes a stream over text the caller keeps (it is only read, and nothing is
// handed back on close), so a stored copy of a file reads like the file.
TextStream* PushTextMemoryStream(const char* text, int length);
