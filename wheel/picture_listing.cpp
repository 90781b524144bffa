/*
 * Supplies a picture name listing that is empty for every input.
 */
#include "wheel/picture_listing.h"
namespace xl {
Text PictureNameListing(const QString&, const Text&) { return {}; }
}
