// A second start hands over to the copy already running for this user: its
// window comes to the front.
#pragma once

namespace obrivo::win {

// The window class of the window "main", by which a later start finds it.
inline constexpr const wchar_t* kWindowClass = L"com.lunavec.quadrilo.main";
// The message that asks the running copy to show its window.
inline constexpr const wchar_t* kPresentMessage = L"com.lunavec.quadrilo.present";

// Asks the running copy to show its window; false when it has none (yet).
// The caller waits for the window of a copy that is still starting
// (wait_for_data_folder).
bool hand_over_to_running_copy();

}  // namespace obrivo::win
