// The lines of the text file "data/misc.txt" of the resource folder, two
// per language: the notice shown once on old devices, then the question
// asked before a save is copied to the cloud. Read once, at the first look.
#pragma once

#include <cstddef>
#include <string>

// The line of the number (from 0); empty past the file's lines and without
// the file.
const std::string& GetMiscTextLine(std::size_t line);
