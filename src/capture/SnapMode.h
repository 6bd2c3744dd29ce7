#pragma once
// The ways a capture picks its area; the ordinals are the ones the tray and hot-key tables store.
enum TSnapMode {
    smRect,         // rectangle drawn on the overlay
    smPolygon,      // polygon clicked on the overlay
    smFixRect,      // rectangle of a fixed size that follows the mouse
    smWindow,       // window under the mouse
    smActiveWindow, // the active window, clipped to the work area
    smMenu,         // the open menus that touch one another
    smFullScreen,   // every screen
    smPickColor     // the overlay only shows colour values
};
