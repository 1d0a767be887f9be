// A table of text printed with its columns aligned.
#ifndef QLM_BENCH_TEXT_TABLE_H_
#define QLM_BENCH_TEXT_TABLE_H_

#include <ostream>
#include <string>
#include <vector>

namespace qlm::bench {

class TextTable {
 public:
  explicit TextTable(std::vector<std::string> header);
  void AddRow(std::vector<std::string> cells);
  // The first column left-aligned, the others right-aligned, two blanks
  // between columns, a rule under the header.
  void Print(std::ostream& out) const;

 private:
  std::vector<std::vector<std::string>> rows_;  // the header first
};

// `value` with `decimals` digits after the point.
std::string Fixed(double value, int decimals);

}  // namespace qlm::bench

#endif  // QLM_BENCH_TEXT_TABLE_H_
