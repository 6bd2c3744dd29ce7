#pragma once
// Pixel work on the selection (cut, copy, fill, delete, effects) needs pixels under it: a
// selection moved off the picture has none, and the user is told so instead.
class TImageDraw;
class TCommandEnvironment;

// Puts a running magic tool away first. True with no selection or one on the picture;
// otherwise tells the user and answers false.
bool ConfirmSelectionOp(TImageDraw& engine, TCommandEnvironment& env);
