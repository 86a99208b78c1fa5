#pragma once
// The translation table: every text of the user interface in Russian, German
// and English, keyed by numeric ids.
//
// An entry is five lines: the id (decimal digits), "Russian=" and the Russian
// text, "German= " and the German text in plain ASCII with the escapes @A @a
// @O @o @U @u @s for Ä ä Ö ö Ü ü ß, "English=" and the English text, and an
// empty line. The table is built into the program from resources/translation.txt.
#include <string>
#include <vector>

// The lines of the built-in table in their order, each trimmed of blanks and
// control characters at both ends (the lines the language switch works on).
const std::vector<std::string>& TranslationTable();

// The text of Id in the language LanguageName ("Russian", "German" or
// "English") from the built-in table, or "" when the table has no such id.
std::string LookupTranslation(const std::string& Id, const std::string& LanguageName);

// The same lookup over the lines of any table, taken as they are:
// 1. the id is trimmed; an empty id is no id and gives "";
// 2. the first line equal to the id; none gives "";
// 3. from that line on, the first line that contains LanguageName anywhere
//    (the search does not stop at the end of the entry); none gives "";
//    the text is that line after its first "=", or the whole line without "=";
// 4. for "German" only, the escapes become their letters;
// 5. the text is trimmed.
// An id that occurs twice gives the text of its first entry.
std::string LookupTranslation(const std::vector<std::string>& Table, const std::string& Id,
                              const std::string& LanguageName);
