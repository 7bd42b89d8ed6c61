// (being written)
#include "kit/backend.h"
namespace kit {
std::unique_ptr<Backend> MakeWindowBackend() { return nullptr; }
}  // namespace kit
