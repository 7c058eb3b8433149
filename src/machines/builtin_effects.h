#pragma once
// The six built-in effects, for the machine factory.
#include "machines/delay.h"
#include "machines/distortion.h"
#include "machines/filter_2p.h"
#include "machines/flanger.h"
#include "machines/gainer.h"
#include "machines/vantosc.h"
