// Whole-file and directory operations on aliased names, and the program's
// file error text. The resource manager offers the operations to the game
// (saves, the temporary folders, free-space checks); the disk file records
// its retries in the error text and the client frame writes it to the
// file-error log. The copy and the settings file replace a file only by a
// complete new copy of it.
#pragma once

#include <cstdint>
#include <string>

#include "exobase/CExoText.h"

// A new copy of a file is written beside it under this suffix and renamed
// over it once complete.
inline constexpr const char* kTemporaryFileSuffix = ".tmp";

// The Windows-style path of an aliased name through the program's path
// aliases; the empty text when there is no base system object or the name
// does not resolve.
CExoText ResolveAliasedFileName(const CExoText& aliasedName, std::uint16_t type);

// The aliased name, without extension, of the voice file of a sound below
// "HD0:STREAMWAVES": a name of 16 characters that starts with "n" or "N"
// and whose second character is not '_' lies two folders down, in the
// folders named by its characters 2 to 6 and 7 to 12 (counting from 1);
// any other name lies in the folder itself. The conversation's voice test
// and the voice streams both find the file here.
CExoText StreamWaveFileName(const CExoText& name);

// The resource type of a file name: that of the (at most) three characters
// after its first '.'; kResourceTypeNone when there is no '.', the extension
// is unknown or there is no base system object. The resource manager and the
// directory clearing both type files by this rule.
std::uint16_t GetTypeOfFileName(const CExoText& fileName);

// Appends lines to the file error text. Any thread may append; the text is
// guarded by a lock of its own.
void AppendFileErrorText(const CExoText& lines);
// The file error text, which is emptied in the same step so that no line
// appended meanwhile is lost or reported twice.
CExoText TakeFileErrorText();

// Stores the free space of the file system that holds the documents folder;
// false when the aliased path resolves to nothing.
bool QueryFreeDiskSpace(const CExoText& aliasedPath, std::uint64_t& freeSpace);
// False also when the directory already exists, which callers use to tell
// a new folder from one left over.
bool MakeDirectory(const CExoText& aliasedPath);
// Removes the file (never a directory); true when it was removed.
bool DeleteAliasedFile(const CExoText& aliasedName, std::uint16_t type);
// Deletes the directory's files and keeps the directory. With
// removeSubdirectories every subdirectory is emptied and removed; otherwise,
// with recurse, every subdirectory is emptied and kept. Files of no known
// resource type are left alone unless their name starts with '.'.
bool EmptyDirectory(const CExoText& aliasedDirectory, bool removeSubdirectories, bool recurse);
// Optionally deletes the files and removes the subdirectories first, then
// removes the directory; false when it is not empty by then.
bool DeleteDirectory(const CExoText& aliasedDirectory, bool deleteFiles,
                     bool removeSubdirectories);
// The size of the plain file at the aliased name (with its extension);
// false when there is none.
bool GetAliasedFileSize(const CExoText& aliasedName, std::uint64_t& size);
// Moves a directory to a name that is free; false when the source is no
// directory, the target exists or the move fails.
bool RenameAliasedDirectory(const CExoText& aliasedFrom, const CExoText& aliasedTo);
// Puts the directory at aliasedFrom in the place of the one at aliasedTo:
// the old one is moved aside beside it, the new one moved in, and only then
// the old one removed with everything in it. A missing old directory is no
// fault. False when the new one is no directory or a move fails; the old
// directory is then back in its place, whole.
bool ReplaceAliasedDirectory(const CExoText& aliasedFrom, const CExoText& aliasedTo);
// Puts the closed new copy at temporaryPath in place of the file at
// targetPath (both device paths) once the copy is on the disk, so that the
// target is only ever the old file or the whole new one. A copy that is not
// complete, or that cannot be synced or renamed, is removed: false then.
bool ReplaceWithTemporaryCopy(const std::string& temporaryPath, const std::string& targetPath,
                              bool complete);
// Copies the whole file; a target type of kResourceTypeNone means the
// source's type. Fails when the two names are the same text. The target is
// replaced only by a complete copy, so a failed copy leaves it as it was.
bool CopyAliasedFile(const CExoText& sourceName, const CExoText& targetName,
                     std::uint16_t sourceType, std::uint16_t targetType);
