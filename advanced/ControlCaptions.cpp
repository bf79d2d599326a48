/*
 * Walks a caption table in order and hands each row's control to ShowControlWithCaption.
 */
#include "advanced/ControlCaptions.h"

#include "controller/DialogHelpers.h"

void ShowControlsWithCaptions(CWnd* dialog, std::span<const ControlCaption> captions) {
  for (const ControlCaption& c : captions) ShowControlWithCaption(dialog, dialog->GetDlgItem(c.id), c.stringId);
}
