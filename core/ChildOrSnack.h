#pragma once
// The two sides of a match: the children who hunt and the snakes ("snacks") who hide.

enum class ChildOrSnack { None = -1, Child = 0, Snack = 1 };
