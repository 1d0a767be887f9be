/*
 * Collects rows of strings and prints them in two passes: the first finds the widest cell of each
 * column, the second pads the cells to that width, so nothing is written until the rows are
 * complete.
 */
#include "bench/text_table.h"

#include <algorithm>
#include <cstdio>

namespace qlm::bench {

TextTable::TextTable(std::vector<std::string> header) {
  rows_.push_back(std::move(header));
}

void TextTable::AddRow(std::vector<std::string> cells) {
  rows_.push_back(std::move(cells));
}

void TextTable::Print(std::ostream& out) const {
  std::vector<std::size_t> widths;
  for (const auto& row : rows_) {
    widths.resize(std::max(widths.size(), row.size()), 0);
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], row[i].size());
    }
  }
  auto print_row = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // A short row is filled up with empty cells.
      const std::string cell = i < row.size() ? row[i] : "";
      const std::string pad(widths[i] - cell.size(), ' ');
      if (i > 0) line += "  ";
      line += i == 0 ? cell + pad : pad + cell;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  };
  print_row(rows_.front());
  std::size_t total = 0;
  for (std::size_t w : widths) total += w;
  // Columns 4, 6 and 5 wide give a rule of 15 + 2 * 2 = 19 dashes, the full width of a padded
  // line.
  out << std::string(total + 2 * (widths.size() - 1), '-') << '\n';
  for (std::size_t i = 1; i < rows_.size(); ++i) print_row(rows_[i]);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace qlm::bench
