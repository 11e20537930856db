#pragma once
// The saved keys of the game. Every setting and all progress live in the PrefStore
// under these names; an absent key reads 0 (or 0.0), which is every default.
namespace keys {

// Wallet and records.
inline constexpr const char* kCoin = "coin";  // int: coins owned
inline constexpr const char* kBest = "best";  // int: best distance in metres
inline constexpr const char* kFirstCoin =
    "firstCoin";  // int: 1 once this load's first coin was taken

// Current choice.
inline constexpr const char* kLivePlayer = "LivePlayer";  // int: car index
inline constexpr const char* kLiveBack = "LiveBack";      // int: background theme index

// Ownership and selection families: prefix + index ("CAR3", "BG_SELECTED10").
inline constexpr const char* kCarOwned = "CAR";
inline constexpr const char* kCarSelected = "CAR_SELECTED";
inline constexpr const char* kBackOwned = "BG";
inline constexpr const char* kBackSelected = "BG_SELECTED";
inline constexpr const char* kBackBought10 = "BGH10";
// The carousel's own families ("Car_3", "BG_7") and the special cars of the carousel and
// the store screen, each bought once under its own key.
inline constexpr const char* kCarouselCar = "Car_";
inline constexpr const char* kCarouselBack = "BG_";
inline constexpr const char* kSpecialCar1 = "color_car1";
inline constexpr const char* kSpecialCar2 = "color_car2";

// Settings: 0 / 0.0 means on.
inline constexpr const char* kSoundOff = "SoundPref";  // int
inline constexpr const char* kMusicOff = "vol";        // float
inline constexpr const char* kVibrateOff = "Vibrate";  // float

// Advertising state.
inline constexpr const char* kAdOpen = "Is_Ad_Open";    // int
inline constexpr const char* kRemoveAds = "RemoveAds";  // int

}  // namespace keys
