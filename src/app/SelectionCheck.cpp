/*
 * Ends a running effect first, then allows pixel work on the selection unless one exists and crop
 * is not enabled, telling the user in that case.
 */
#include "app/SelectionCheck.h"

#include "app/EditCommands.h"
#include "appcore/LangText.h"
#include "engine/ImageDraw.h"
#include "lang/Texts.h"

bool ConfirmSelectionOp(TImageDraw& engine, TCommandEnvironment& env)
{
    env.EndEffectDrawing();
    if (!engine.SelectionExists() || engine.CropEnabled()) return true;
    env.Tell(GetLangText(Txt::SelectionOffPicture));
    return false;
}
