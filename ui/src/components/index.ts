export { mergeClasses } from "./mergeClasses";
export { Button, buttonVariants, type ButtonProps } from "./Button";
export { Badge, badgeVariants, type BadgeProps } from "./Badge";
export { TextInput } from "./TextInput";
export { Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from "./Select";
export { Checkbox } from "./Checkbox";
export { Label } from "./Label";
export { Card } from "./Card";
export { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from "./Tooltip";
export {
  Dialog,
  DialogContent,
  DialogDescription,
  DialogHeader,
  DialogTitle,
  type DialogContentProps,
  type DialogProps,
} from "./Dialog";
export {
  RANKED_TIERS,
  TIER_STYLES,
  normalizeTier,
  tierBorderClass,
  tierEmblemGlow,
  tierKey,
  tierSurface,
  type RankedTier,
  type TierKey,
  type TierStyle,
  type TierSurfaceOptions,
} from "./tierStyles";
