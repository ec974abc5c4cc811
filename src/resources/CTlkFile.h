// One open talk-table file ("TLK ", type 2018, "tlk"): its header and the
// reads of its entry records and texts. The talk table keeps one per main
// file and one per "F" companion, and reads entries from them on demand.
//
// Every offset and length taken from the file is checked against the file's
// size before it is used, so a damaged file gives a failed fetch, never a
// read or an allocation beyond its bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "exobase/CExoDiskFile.h"
#include "exobase/CExoText.h"

class CTlkFile {
public:
    static constexpr std::uint16_t kResourceType = 2018;
    static constexpr int kHeaderSize = 20;
    // "V3.0" records carry the sound length; other versions end before it.
    static constexpr int kRecordSizeV30 = 40;
    static constexpr int kRecordSizeOther = 36;

    // Entry flags.
    static constexpr std::uint32_t kFlagText = 0x0001;
    static constexpr std::uint32_t kFlagSoundName = 0x0002;
    static constexpr std::uint32_t kFlagSoundLength = 0x0004;
    static constexpr std::uint32_t kFlagAbsent = 0x8000;

    struct Header {
        char fileType[4] = {};
        char version[4] = {};
        std::uint32_t languageId = 0;
        std::uint32_t stringCount = 0;
        std::uint32_t stringDataOffset = 0;
    };

    struct Record {
        std::uint32_t flags = 0;
        std::uint8_t soundName[16] = {};
        std::uint32_t textOffset = 0;
        std::uint32_t textLength = 0;
        // 0 in records without the field.
        float soundLength = 0.0f;
    };

    enum class TextResult { Read, BeyondEnd, SeekFailed };

    // Opens the aliased name for reading; IsOpen tells whether it did.
    explicit CTlkFile(const CExoText& aliasedName);
    CTlkFile(const CTlkFile&) = delete;
    CTlkFile& operator=(const CTlkFile&) = delete;

    bool IsOpen() const { return m_file->IsOpen(); }
    // Reads the header and the file's size; false, with what is wrong in
    // problem, when the file is shorter than a header, its type is not
    // "TLK ", or it is shorter than its records or the last one's text.
    bool ReadHeader(CExoText& problem);

    const Header& GetHeader() const { return m_header; }
    int GetRecordSize() const { return m_recordSize; }

    // The record of the index; false when the index is not below the string
    // count or the file does not hold the whole record.
    bool ReadRecord(std::uint32_t index, Record& record);
    // The record's text, stopping at a zero byte and at the end of the file.
    TextResult ReadText(const Record& record, CExoText& text);

private:
    bool CheckExtent(CExoText& problem);

    std::unique_ptr<CExoDiskFile> m_file;
    Header m_header;
    int m_recordSize = kRecordSizeOther;
    std::int64_t m_fileSize = 0;
};
