#include "economy/calculate_presenter.h"

namespace hd {

void CalculatePresenter::OnInit() {}

}  // namespace hd
