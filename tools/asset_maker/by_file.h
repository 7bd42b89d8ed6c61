// The generator's makers keyed by the file each one makes, taken in the order of the game's asset table
// (game/state/asset_table.def), so that the table alone decides which files there are.
#pragma once

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace assets {

// The maker of each file of `files`, in their order. A file without a maker, or a maker whose file is not
// among `files`, is a generator out of step with the table: it throws, naming the file.
template <typename Maker>
std::vector<std::pair<std::string, Maker>> InTableOrder(std::map<std::string, Maker> makers,
                                                        const std::vector<std::string>& files) {
  std::vector<std::pair<std::string, Maker>> ordered;
  for (const std::string& file : files) {
    auto maker = makers.find(file);
    if (maker == makers.end())
      throw std::runtime_error("nothing makes " + file + ", which the asset table names");
    ordered.emplace_back(file, std::move(maker->second));
    makers.erase(maker);
  }
  if (!makers.empty())
    throw std::runtime_error("the generator makes " + makers.begin()->first +
                             ", which the asset table does not name");
  return ordered;
}

}  // namespace assets
