#pragma once
// How much of the camera's view leaves the room: sight lines through a grid over the screen,
// each ending on the room's floor, on one of its walls (faces or tops), or beyond them (the
// yard or the sky). The room is what the level baker builds: the object "Floor" and the boxes
// under "Walls".
namespace levelshots {

struct ViewShares {
    double outside = 0;  ///< beyond the floor and the walls
    double walls = 0;    ///< on the walls
    bool valid = false;  ///< false without a camera or a room
};

/// The shares for the main camera now, at the given picture shape (width over height).
ViewShares measureView(float aspect);

}  // namespace levelshots
