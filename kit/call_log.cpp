/*
 * Gives each kit operation its name as a string literal, which callers need not free.
 */
#include "kit/call_log.h"

namespace kit {

const char* OpName(KitOp op) {
  switch (op) {
    case KitOp::DrawPicture:
      return "DrawPicture";
    case KitOp::DrawLabel:
      return "DrawLabel";
    case KitOp::PlaySoundClip:
      return "PlaySoundClip";
    case KitOp::StopSoundClip:
      return "StopSoundClip";
    case KitOp::PlaySoundFileOnce:
      return "PlaySoundFileOnce";
    case KitOp::Sleep:
      return "Sleep";
    case KitOp::ClearFrame:
      return "ClearFrame";
    case KitOp::KitEnd:
      return "KitEnd";
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn of
  // an unnamed one.
  return "?";
}

}  // namespace kit
