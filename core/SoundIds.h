#pragma once
// The game's sounds by identifier, as the audio manager's path table has them. Characters,
// panels and the match name a sound by these; the clips are made at build time.
namespace SoundIds {
constexpr int Eat1 = 1;       ///< a bite
constexpr int Eat2 = 2;       ///< two quick bites
constexpr int MenuMusic = 3;  ///< the start screens' loop
constexpr int PlayMusic = 4;  ///< the match's loop, softer
constexpr int Tap = 5;        ///< a button
constexpr int Flip = 6;       ///< a piece of furniture going over
constexpr int Pickup = 7;     ///< a pick-up taken
constexpr int Coin = 8;       ///< coins paid
constexpr int Win = 9;        ///< the win jingle
constexpr int Lose = 10;      ///< the loss jingle
constexpr int Alarm = 11;     ///< the guard has seen someone
constexpr int Tick = 12;      ///< one of the countdown's last seconds
}  // namespace SoundIds
