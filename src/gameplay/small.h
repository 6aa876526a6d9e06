// SPDX-License-Identifier: MIT
#pragma once

// Drop balls share their machinery with mystery balls.
#include "gameplay/falling_ball.h"
