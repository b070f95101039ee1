// How many columns of a terminal or cells of a console a text takes: East
// Asian wide and full-width letters (kanji, kana, hangul, ｆｕｌｌ-ｗｉｄｔｈ
// forms) and emoji two, combining marks none, every other letter one.
#pragma once

#include <cstddef>
#include <string_view>

namespace keyfold_host {

int ColumnsOf(char32_t letter);
// Of a UTF-8 text; a byte that is no part of a UTF-8 letter takes one.
std::size_t DisplayWidth(std::string_view text);
// Of a UTF-16 text (the Windows console's); half a surrogate pair alone
// takes one.
std::size_t DisplayWidth(std::u16string_view text);

}  // namespace keyfold_host
