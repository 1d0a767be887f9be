// The error every file operation of the settings library throws; its message
// is meant for the user and names the path concerned.
#ifndef QLM_SETTINGS_FILE_ERROR_H_
#define QLM_SETTINGS_FILE_ERROR_H_

#include <stdexcept>

namespace qlm {

class FileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qlm

#endif  // QLM_SETTINGS_FILE_ERROR_H_
