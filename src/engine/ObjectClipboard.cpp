#include "engine/ObjectClipboard.h"

TObjectClipboard& TObjectClipboard::Instance()
{
    static TObjectClipboard clipboard;
    return clipboard;
}
