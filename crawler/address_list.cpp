#include "crawler/address_list.h"

#include "crawler/site_address.h"

namespace harvanta {

void AddressList::Append(std::string_view address) {
  entries_.emplace_back(address);
  index_.insert(AddressKey(entries_.back()));
}

bool AddressList::Contains(std::string_view address) const {
  return index_.contains(AddressKey(address));
}

}  // namespace harvanta
