// The controller capture's decision: which held controller button a binding
// slot takes, as the button-number text its label shows.
#ifndef QLM_CAPTURE_BUTTON_CAPTURE_H_
#define QLM_CAPTURE_BUTTON_CAPTURE_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace qlm {

// The highest button number a capture binds; higher buttons are ignored.
inline constexpr int kHighestCapturedButton = 20;

// The label text a capture gives a slot whose label shows `current_text`,
// where bit k of `held_buttons` is set while button k is held: the highest
// held button from 0 to 20 as decimal text ("0" to "20"), or `current_text`
// when none of them is held.
std::string DecideButtonCapture(std::uint32_t held_buttons,
                                std::string_view current_text);

}  // namespace qlm

#endif  // QLM_CAPTURE_BUTTON_CAPTURE_H_
