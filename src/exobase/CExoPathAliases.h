// The path aliases: names such as "MODULES" or "SAVES" bound to folders, and
// the resolution of an aliased name ("MODULES:area01") into a Windows-style
// path that the fopen emulation translates when the file is opened. The base
// system object owns the one set of aliases and fills it at start-up; every
// file user resolves its names through it, the worker threads included, which
// only read it once start-up is over.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoText.h"

class CExoPathAliasesInternal;

class CExoPathAliases {
public:
    CExoPathAliases();
    ~CExoPathAliases();
    CExoPathAliases(const CExoPathAliases&) = delete;
    CExoPathAliases& operator=(const CExoPathAliases&) = delete;

    // Binds the upper-cased name to the directory, which is made to end in a
    // backslash; an empty directory adds nothing. Aliases are kept in name
    // order; a second alias of a name goes after the first and is never found.
    void AddAlias(const CExoText& name, const CExoText& directory);
    // The directory of the first alias, in name order, whose name begins,
    // without regard to case, with the first count characters of text (the
    // whole text when count is 0); the empty text when none does.
    const CExoText& GetAliasPath(const CExoText& text, int count) const;
    // The directory of the alias before the colon, then the rest of the name
    // (without a backslash right after the colon), then "." and the
    // extension of the resource type when it has one. The empty text when
    // the name has no colon, starts with it, or names an unknown alias.
    CExoText ResolveFileName(const CExoText& aliasedName, std::uint16_t type) const;

private:
    std::unique_ptr<CExoPathAliasesInternal> m_internal;
};

// The name after the first colon of an aliased name ("area01" of
// "MODULES:area01"); a name without a colon whole.
CExoText AfterFirstColon(const CExoText& aliasedName);
