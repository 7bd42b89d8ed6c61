// SHA-256 of a byte string, as lowercase hex: the same digest sha256sum prints for a trace file.
#pragma once

#include <string>
#include <string_view>

std::string Sha256Hex(std::string_view bytes);
